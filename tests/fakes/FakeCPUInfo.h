/*
 * Answers processor queries from a feature set fixed at construction, with constant values for the
 * rest. HasFeature turns set membership into 1 or 0, so a default-made object reports no features.
 */
#pragma once

#include "engine/core/GVICPUInfo.h"

#include <set>

// A processor with exactly the features a test gives it.
class FakeCPUInfo final : public GVICPUInfo
{
public:
    explicit FakeCPUInfo(std::set<int> features = {}) : m_Features(std::move(features)) {}

    float GetFrequency() override { return 0.0f; }
    GVString GetVendor() override { return "FakeVendor"; }
    GVString GetBrand() override { return "Fake processor"; }
    int GetModel() override { return 0; }
    int GetFamily() override { return 0; }
    int GetStepping() override { return 0; }
    int HasFeature(int feature) override { return m_Features.count(feature) ? 1 : 0; }

private:
    std::set<int> m_Features;
};
