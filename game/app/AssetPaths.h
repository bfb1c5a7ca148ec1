#pragma once
// The asset search paths of the game, in the order the launch appends them.
namespace engine {
class Files;
}

void addGameSearchPaths(engine::Files& files);
