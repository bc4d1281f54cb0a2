/*
 * Turns game results into scene changes and answers whether this is the splash scene, all through
 * the event bus. It loads nothing itself: a win or a loss is passed on as a request that
 * LevelManager serves.
 */
#include "core/flow/GameManager.h"

#include "core/EventManager.h"

void GameManager::OnEnable() {
    Subscribe(EventManager::winGame, &GameManager::WinGame);
    Subscribe(EventManager::loseGame, &GameManager::FailGame);
    Subscribe(EventManager::checkingSceneType, &GameManager::ReturnSceneType);
}

void GameManager::Start() {
    if (gameType == sceneTypes::SplashScreen) StartCoroutine(OpeningRoutine());
    // Raised in every kind of scene, while the opening routine is started in the splash scene
    // alone.
    EventManager::SetpopUpActivity.Raise(false);
    EventManager::setTrainingSceneType.Raise(isTrainingScene);
}

platform::Routine GameManager::OpeningRoutine() {
    co_await platform::WaitForSeconds(kOpeningDelay);
    EventManager::loadOpeningScene.Raise();
}

void GameManager::WinGame() { EventManager::loadNextScene.Raise(); }
void GameManager::FailGame() { EventManager::loadSameScene.Raise(); }
bool GameManager::ReturnSceneType() { return gameType == sceneTypes::SplashScreen; }
