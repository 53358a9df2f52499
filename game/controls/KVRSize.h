#pragma once

// A width and a height in design units of the 1024 x 768 design space, as the
// controls' GetDefaultSize gives them; creators scale them to pixels.
struct KVRSize
{
    int width = 0;
    int height = 0;

    constexpr bool operator==(const KVRSize&) const = default;
};
