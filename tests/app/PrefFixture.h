// Helpers shared by the preference tests.
#pragma once

#include "app/PreferenceManager.h"

#include <map>
#include <string>

// The store's entries, ordered and in UTF-8, for comparing with a table.
std::map<std::string, std::string> entriesOf(const PreferenceManager& store);
