// The session: one icon per session, held as a lock in the user's runtime folder.
#pragma once

namespace sq {

// Takes the session's icon lock into lock (a descriptor, -1 while none is held). False only
// when another copy holds it; where the session cannot be told, true without a lock.
bool ClaimIconLock(int& lock);
void ReleaseIconLock(int& lock);

} // namespace sq
