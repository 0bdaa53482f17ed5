#pragma once
// What a structure reader passed over on purpose: the models after the first, and the
// atoms of alternate locations other than the first.

#include <string>

struct ReadingNotes {
    int models = 1;          // the models the file holds; only the first is read
    int otherLocations = 0;  // atom records of the first model left out as other locations

    // The lines that tell the user, each ending in a newline; empty when nothing was left out.
    std::string text(const std::string& path) const
    {
        std::string lines;
        if (models > 1)
            lines += "Read model 1 of " + std::to_string(models) + " from [" + path + "].\n";
        if (otherLocations > 0)
            lines += "Read the first alternate location of each atom from [" + path + "]; " +
                     std::to_string(otherLocations) + " atom records of other locations were left out.\n";
        return lines;
    }
};
