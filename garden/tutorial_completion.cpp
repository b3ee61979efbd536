/*
 * Reads and writes the flag directly in the current preferences store, caching nothing.
 */
#include "garden/tutorial_completion.h"

#include "platform/storage/preferences.h"

bool TutorialCompletion::Stored() { return IsCompleted(platform::Preferences::Current().GetInt(kKey)); }

bool TutorialCompletion::Store() { return platform::Preferences::Current().SetInt(kKey, 1); }
