#pragma once

struct LinkSet;
struct NameCell;

// One node of a recognition network: the model matched there, or none for a junction.
struct Node {
    NameCell* modelName = nullptr;  // null: a null node
    NameCell* extName = nullptr;    // name the node is reported under; null: none
    LinkSet* succ = nullptr;
    LinkSet* pred = nullptr;
    Node* chain = nullptr;          // next node of the network's list of all nodes
    void* hook = nullptr;           // working pointer of whoever walks the network
};
