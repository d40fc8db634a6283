// Whether the automation id or name of a field says that it takes a secret.
// Applications do not flag every such field as a password field (a "show
// password" box shows the password as plain text), so its name is read too,
// in the languages most Windows machines run in.
#pragma once

#include <string_view>

namespace pellix {

// True when `text` (UTF-8) names a password, PIN, card code or one-time code
// in English, German, French, Spanish, Portuguese, Italian, Dutch or Polish,
// or by a common short form (pwd, PIN, CVV, OTP, ...). Case and accents do not
// count. Short forms and phrases match whole words only, where a word also
// ends at a change from small to capital letters or between letters and
// digits ("txtPwd", "PINCode", "cvv2"), so "Spinner" and "Opinion" name no
// secret; the long words that only ever name one ("Passwort", "wachtwoord")
// also match inside a compound ("Kennwortbestätigung").
bool names_a_secret(std::string_view text);

} // namespace pellix
