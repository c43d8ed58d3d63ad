#pragma once

namespace Tovix::Module::Popup {

// The popup kinds the manager has templates for; `Length` counts them.
enum class EType {
    None = -1,
    SimpleOneButton = 0,
    Exception = 1,
    Advertisement = 2,
    Affiliate = 3,
    ReviewStar = 4,
    ReviewInput = 5,
    Kidslock = 6,
    Setting = 7,
    Home = 8,
    Image4Button = 9,
    Length = 10,
};

}  // namespace Tovix::Module::Popup
