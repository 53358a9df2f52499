#pragma once

#include <filesystem>
#include <memory>
#include <string>

class GVImage;

// Level 0 of an image written to or read from a PNG or JPEG file on disk, for
// tests: golden pictures and their comparison, and pictures that the code under
// test is to load through the files manager. Images keep the engine's row order
// (bottom row first); the files have the usual top row first.

// RGB, RGBA or GREY as an 8-bit PNG of the same channels. False when the image
// is empty or the file cannot be written.
bool WriteTestPng(const GVImage& image, const std::string& path);
// The PNG as an RGB image (alpha dropped, grey expanded); null when it cannot
// be read.
std::unique_ptr<GVImage> ReadTestPng(const std::string& path);
// The colour channels of an RGB or RGBA image as a baseline JPEG without chroma
// subsampling, so that blocks of one colour aligned on 8 pixels come back
// within a unit or two. False when it cannot be written.
bool WriteTestJpeg(const GVImage& image, const std::string& path, int quality);

// Golden pictures: whether KELVARA_UPDATE_GOLDEN=1 asks the test to write them
// instead of comparing, and the folder for a failed comparison's pictures (the
// test binary's, since tests run in temporary working folders).
bool GoldenUpdateRequested();
std::filesystem::path TestOutputDirectory();
