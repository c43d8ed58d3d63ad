/*
 * Keeps a history of scene names: moving on pushes the scene being left, and going back pops the
 * latest and loads it without pushing, so repeated steps back end at the oldest.
 */
#include "stage/framework/SceneController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

void SceneController::MoveScene(const std::string& str) {
    if (Engine::Scene* active = Engine::SceneManager::GetActiveScene()) stack.push_back(active->name());
    Engine::SceneManager::LoadScene(str);
}

void SceneController::BackScene() {
    if (stack.empty()) return;
    // A copy, because `pop_back` destroys the string that `back` refers to.
    const std::string previous = stack.back();
    stack.pop_back();
    Engine::SceneManager::LoadScene(previous);
}

void SceneController::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SceneController>("SceneController").Base<Engine::Behaviour>();
}
