/*
 * Keeps a sorted list of names in memory in step with the file behind it. Loading builds the list
 * from the file; adding or removing changes the list first and then edits the file's lines.
 * Lookups are binary searches, so every change must keep the order and the single copy of each
 * name.
 */
#include "state/user_apps.hpp"

#include "base/text_file.hpp"
#include "state/word_list_file.hpp"

#include "pellix/unicode.hpp"

#include <algorithm>
#include <optional>

namespace pellix {

UserApps user_apps;

UserApps load_user_apps(const std::filesystem::path& file) {
    UserApps apps;
    if (const std::optional<std::string> text = try_read_file(file)) {
        apps.names = sorted_list_entries(*text);
    }
    return apps;
}

bool is_user_app(const UserApps& apps, std::string_view name) {
    return is_listed(apps.names, name);
}

WorkerRequest user_apps_request(const UserApps& apps) {
    return WorkerRequest{WorkerRequestKind::SetUserApps, apps.names};
}

bool add_user_app(UserApps& apps, const std::filesystem::path& file, std::string_view name) {
    const std::string entry = unicode::to_lower(unicode::trim_white_space(name));
    if (entry.empty() || !unicode::is_valid_utf8(entry) || is_user_app(apps, entry)) {
        return false;
    }
    apps.names.insert(std::lower_bound(apps.names.begin(), apps.names.end(), entry), entry);
    const std::string added[] = {entry};
    try_edit_list_file(file, added, {});
    return true;
}

bool remove_user_app(UserApps& apps, const std::filesystem::path& file, std::string_view name) {
    // The name is compared as given, without the trimming and lowercasing of add_user_app, so it
    // must already be in its stored form.
    const auto found = std::lower_bound(apps.names.begin(), apps.names.end(), name);
    if (found == apps.names.end() || *found != name) {
        return false;
    }
    // Copied first, because erase ends the life of what `found` points to.
    const std::string removed[] = {*found};
    apps.names.erase(found);
    try_edit_list_file(file, {}, removed);
    return true;
}

} // namespace pellix
