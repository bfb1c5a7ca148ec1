/*
 * Appends the game's asset folders to the engine's file search paths.
 */
#include "app/AssetPaths.h"

#include "engine/base/Files.h"

void addGameSearchPaths(engine::Files& files) {
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        files.addSearchPath(folder);
}
