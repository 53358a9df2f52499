#pragma once

class GVObject;

// The class factory's creator of the application window (class id 4).
GVObject* GVCreateWindow();
