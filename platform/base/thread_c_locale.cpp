/*
 * Swaps the thread's locale for the object's lifetime, so overlapping instances must nest.
 */
#include "platform/base/thread_c_locale.h"

namespace pw {

ThreadCLocale::ThreadCLocale() : c_(newlocale(LC_ALL_MASK, "C", nullptr)) {
  if (c_) before_ = uselocale(c_);
}

ThreadCLocale::~ThreadCLocale() {
  if (!c_) return;
  uselocale(before_);
  freelocale(c_);
}

}  // namespace pw
