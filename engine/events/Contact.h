#pragma once
// Two nodes whose physics bodies touch.

namespace engine {

class Node;

struct Contact {
    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
};

}  // namespace engine
