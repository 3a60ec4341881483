#pragma once

struct Node;

// A recognition network: its entry and exit nodes and the list of all its nodes.
struct Network {
    Node* entry = nullptr;
    Node* exit = nullptr;
    Node* chain = nullptr;
};
