// The sample documents the simulated scanner scans: samples\<name>.png is
// the page, samples\<name>.ini what the recognition library reads on it
// (the format is described in scripts/make_samples.py, which makes them).
#pragma once
#include <map>
#include <optional>
#include <string>

#include "simulator/sim_image.h"

namespace sim {

struct Sample {
    bool passport = false;
    short state = -1;           // issuing state of a card
    int width = 0, height = 0;  // of the page image
    std::optional<Rect> face, signature;
    std::map<int, std::string> fields;  // Windows-1252
};

// The data of the sample with this name; nothing when it has none or the
// file is malformed.
std::optional<Sample> ReadSample(const std::string& name);

// Where a rectangle of the sample's page lies in the working image, which
// the scan stretched to its scan area and the image library may have turned.
Rect OnWorkingImage(const Rect& rect, const Sample& sample, const WorkingImage& working);

}  // namespace sim
