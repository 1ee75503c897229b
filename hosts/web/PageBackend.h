// The machine's back end on the page: keys from the document, the local time (or a fixed clock), paced ticks.
#pragma once

#include <cstddef>

#include "hosts/web/PageSession.h"
#include "platform/Backend.h"

namespace vk {

// A request from the page's controls ends the session from whichever wait sees it, by throwing SessionClosed{0}.
class PageBackend final : public Backend {
 public:
  explicit PageBackend(PageSession& session);

  int ReadClock() override;
  void CheckInput(Machine& machine) override;
  void AwaitKey(Machine& machine) override;
  void AwaitKeyBriefly(Machine& machine) override;
  void SpendTickDelay(Machine& machine, float counts) override;
  void OnRunawayDraws(Machine& machine) override;

 private:
  // Shows the screen and stands until a key is typed (or, when `briefly`, at most a while).
  void WaitForKey(Machine& machine, bool briefly);

  PageSession& session_;
  int fixedClock_;  // -1: the real time of day
  std::size_t nextHalt_ = 0;
};

}  // namespace vk
