// Which automation ids and names say that a field takes a secret, and the
// decision that follows from them.
#include "context/focus_context.hpp"
#include "context/secret_names.hpp"

#include <gtest/gtest.h>

namespace pellix {
namespace {

// Checks, on plain strings, which field ids and names count as asking for a secret, and that such
// a match alone is enough to block a field. The first two tests feed names_a_secret lists of
// matching and non-matching texts; the last drives is_blocked through FocusAnswers, changing one
// object step by step.
TEST(SecretNames, NamesOfASecretInEveryLanguageAndShortForm) {
    const char* const secrets[] = {
        // English, as names and as ids
        "Show password",
        "txtPassWord",
        "PASSCODE",
        "Enter your PIN code",
        "PIN",
        "pwd",
        "txtPwd",
        "passwd",
        "Passphrase",
        "CVV",
        "cvv2",
        "CVC",
        "OTP",
        "One-time code",
        "one time code",
        "Security code",
        "pinCode",
        "PINCode",
        "user_pin",
        "Pincode",
        "Client secret",
        "Verification code",
        // German
        "Passwort",
        "Kennwort",
        "Kennwortbestätigung",
        "PIN-Code",
        "Geheimzahl",
        "Sicherheitscode",
        // French
        "Mot de passe",
        "MOT DE PASSE",
        "motDePasse",
        "Code confidentiel",
        "Code de sécurité",
        // Spanish
        "Contraseña",
        "CONTRASEÑA",
        "contrasena",
        "Clave de acceso",
        "Código de seguridad",
        // Portuguese
        "Senha",
        "Palavra-passe",
        "Código de segurança",
        // Italian
        "Parola d'ordine",
        "Codice di sicurezza",
        // Dutch
        "Wachtwoord",
        "Pincode",
        "Toegangscode",
        "Beveiligingscode",
        // Polish
        "Hasło",
        "HASŁO",
        "Powtórz hasło",
        "Kod bezpieczeństwa",
        "Kod dostępu",
    };
    for (const char* name : secrets) {
        EXPECT_TRUE(names_a_secret(name)) << name;
    }
}

// Guards against matching short forms as plain substrings: "Spinner" and "Opinion" hold "pin" yet
// must not match, while "user_pin" and "pinCode" above must. The last entry ends in a lone 0xFF
// byte, which valid UTF-8 cannot contain, and still has to give false.
TEST(SecretNames, OrdinaryWordsThatHoldAShortFormNameNone) {
    const char* const ordinary[] = {
        "",        "Spinner",   "Opinion", "SPINNER",       "Pinned notes",     "Passport number",
        "pass",    "Pineapple", "Topic",   "Shopping list", "Resenha do livro", "Secretary",
        "Compass", "hasLogin",  "Chaslon", "Notes",         "Subject",          "Message body",
        "Codes",   "Temps",     "ca\xff",
    };
    for (const char* name : ordinary) {
        EXPECT_FALSE(names_a_secret(name)) << name;
    }
}

TEST(SecretNames, EitherTheIdOrTheNameMakesAPasswordField) {
    FocusAnswers answers;
    answers.text_found = true;
    // Kept false so that a block has to come from the id or the name, not from the password
    // answer.
    answers.password = false;
    EXPECT_FALSE(is_blocked(answers));
    answers.automation_id = "PasswortFeld";
    EXPECT_TRUE(is_blocked(answers));
    // An ordinary id replaces the matching one first; otherwise the check below would pass even if
    // the name were ignored.
    answers.automation_id = "body";
    answers.name = "Wpisz hasło";
    EXPECT_TRUE(is_blocked(answers));
}

} // namespace
} // namespace pellix
