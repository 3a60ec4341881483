#pragma once

// A change of the scene-planning selection as its observers would hear it; nothing sends one.
struct SP_SelectionMgrObserverData {};
