#include "presentation/motion/set_active.h"

#include "engine/core/game_object.h"

namespace gameplay {

void SetActive::OnEnable() {
    StartRoutine(Run());
}

engine::Routine SetActive::Run() {
    // setAs true deactivates at once, which also ends this routine: the object stays hidden.
    gameObject().SetActive(!setAs);
    if (!gameObject().activeSelf()) co_return;
    co_await engine::WaitForSeconds(setTime);
    gameObject().SetActive(setAs);
}

}  // namespace gameplay
