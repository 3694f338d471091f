#pragma once
// The user's home folder, which the preferences and the log live under. With
// HOME unset (a bare service, `env -i`), Qt would take the filesystem root
// for it and make /.config and /Documents there; the home folder of the
// user's account is taken instead.

namespace tavrix::host {

// Sets HOME from the account database when it is unset or empty. False, with
// a line on standard error, when there is no home folder to be had: the
// program then does not start.
bool ensureHomeFolder();

}  // namespace tavrix::host
