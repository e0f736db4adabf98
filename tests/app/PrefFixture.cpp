/*
 * Copies the store entry by entry into a sorted map of UTF-8 strings.
 */
#include "PrefFixture.h"

std::map<std::string, std::string> entriesOf(const PreferenceManager& store)
{
    std::map<std::string, std::string> out;
    for (const auto& entry : store.all())
        out[entry.first.utf8_str().data()] = entry.second.utf8_str().data();
    return out;
}
