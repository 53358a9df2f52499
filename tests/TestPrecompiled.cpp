// The precompiled header of the test binaries is made with this file.
