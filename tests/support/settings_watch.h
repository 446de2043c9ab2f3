#pragma once
// The test programs' watch over the settings: a test that leaves one changed
// fails where it left it, not the test after it that meets it.

// Fails every test that ends with a setting other than it found (each named
// with both values, TTestSettings) and gives the settings back, so that the
// next test starts from what this one found. The mains install it before
// the tests run.
void WatchTheSettingsOfEveryTest();
