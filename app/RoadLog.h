#pragma once

namespace App {

// What a run without a display tells whoever started it: every scene move asked, every scene
// loaded, every stage entered and step begun in a cure, and every popup and toast shown, each line
// with the virtual time of its frame. Printed on standard output; a window run (`toTerminal` off)
// keeps the lines in the log instead.
//   "  3.50 s  scene move: 05.Lobby (LoadingAnimation)"
//   "  3.52 s  scene loaded: 2.PrivacyPolicy"
//   "  4.32 s  stage 1 entered: StomachacheStage01"
//   "  6.40 s  step 0 begun: Capsule"
//   "  7.10 s  popup shown: SimpleOneButton: Welcome to the hospital! | Confirm"
void InstallRoadLog(bool toTerminal = true);

}  // namespace App
