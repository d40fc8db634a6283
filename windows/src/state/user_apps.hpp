// The user's own list of applications Pellix leaves alone, as the UI thread
// keeps it: read from "apps.txt" at start-up, changed from the tray menu and
// the "Your words and apps" window, saved at once, and handed whole to the
// worker, whose context filter treats it like the built-in lists.
#pragma once

#include "input/worker_request.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pellix {

struct UserApps {
    std::vector<std::string> names; // lowercase image names, sorted, each once
};

// A missing or unreadable file is an empty list; a damaged line is skipped alone.
UserApps load_user_apps(const std::filesystem::path& file);

bool is_user_app(const UserApps& apps, std::string_view name);

// The request that hands the whole list to the worker.
WorkerRequest user_apps_request(const UserApps& apps);

// Adds or removes a name in the list and in the file (replaced by rename; a
// failed write leaves the list changed for this run). False when nothing
// changed: an empty name, one already listed, or one not listed.
bool add_user_app(UserApps& apps, const std::filesystem::path& file, std::string_view name);
bool remove_user_app(UserApps& apps, const std::filesystem::path& file, std::string_view name);

// The program's list (UI thread only).
extern UserApps user_apps;

} // namespace pellix
