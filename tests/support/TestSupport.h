#pragma once

// Shared helpers for the test programs live in this folder (the bridge double
// and fixtures).
