#pragma once
// The calling thread reads and writes numbers in the C locale for a while, whatever another
// thread sets the process's locale to meanwhile: SDL sets it to the user's while it opens the
// video (and puts it back), where a decimal comma would cut the game's data short as it loads
// on a thread of its own, or write a picture's sizes wrongly on a worker.
#include <locale.h>

namespace pw {

class ThreadCLocale {
 public:
  ThreadCLocale();
  ~ThreadCLocale();
  ThreadCLocale(const ThreadCLocale&) = delete;
  ThreadCLocale& operator=(const ThreadCLocale&) = delete;

 private:
  locale_t c_ = nullptr;
  locale_t before_ = nullptr;
};

}  // namespace pw
