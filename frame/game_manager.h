#pragma once
// The few values that cross scene boundaries for the whole process. Created on first use,
// never reset.

class GameManager {
 public:
  static GameManager& Instance() {
    if (!instance_) instance_ = new GameManager();  // lives until the process ends
    return *instance_;
  }

  bool b_IsFirstTime = false;       // the menu has started before in this process
  int addcount = 0;                 // loading screens started in this process
  bool minigame = false;            // the mini-game is finished
  bool b_ExitDialogEnable = false;  // the exit dialog is out

  // Back to how a process starts, for runs that play many games in one process.
  void startAfresh() { *this = GameManager(); }

 private:
  GameManager() = default;
  static inline GameManager* instance_ = nullptr;
};
