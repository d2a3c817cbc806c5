/*
 * Turns a stored size or a zoom step into a size from 9 to 48: 47 plus 3 gives 48.
 */
#include "main/FontSize.h"

#include <algorithm>

double FontSize::fromStored(std::optional<double> stored) {
    if (stored && *stored > 0)
        return std::clamp(*stored, minimum, maximum);
    return fallback;
}

double FontSize::zoomed(double current, double change, std::optional<double> stored) {
    if (change == 0)
        return fromStored(stored);
    return std::clamp(current + change, minimum, maximum);
}
