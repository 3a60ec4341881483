#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A scanner as the system lists it. Texts are the driver's, in UTF-8.
struct UT_ScannerDevice {
    std::string name;  // what opens it, such as "test:0"
    std::string vendor;
    std::string model;
    std::string type;

    bool operator==(const UT_ScannerDevice&) const = default;
};

// Part of the scanner bed to scan, in millimetres from its top-left corner.
struct UT_ScanArea {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const UT_ScanArea&) const = default;
};

// What a scan is made with. Empty or zero fields leave the device's own setting.
struct UT_ScanChoices {
    std::string mode;         // the device's scan mode, such as "Gray", "Color" or "Lineart"
    int depth = 0;            // bits per sample
    double resolution = 0.0;  // dots per inch
    std::optional<UT_ScanArea> area;
    int pageCount = 1;  // images one scan request takes; 0: until the feeder is empty
    // Further device options by name, with their values as text ("yes"/"no" for switches).
    std::vector<std::pair<std::string, std::string>> deviceOptions;

    bool operator==(const UT_ScanChoices&) const = default;
};

// Choices made in advance in place of the user's, for unattended acquisition: the device,
// the options, and how many times a scan is asked for before the source is closed (0: the
// source is closed at once).
struct UT_ScanPreset {
    std::string deviceName;  // empty: the first device
    UT_ScanChoices choices;
    int scanRequests = 1;
};

// The settings a device offers, as the options dialog shows them.
struct UT_ScanOptionsInfo {
    struct Range {
        double min = 0.0;
        double max = 0.0;
    };
    std::vector<std::string> modes;  // empty: the device has no mode choice
    std::optional<Range> resolution;
    std::optional<Range> areaX;  // millimetres
    std::optional<Range> areaY;
    UT_ScanChoices current;
};
