// Conversations with peaceful creatures.
#pragma once
#include <memory>

class TEntity;

// The modal conversation with a creature; returns when it ends. Always 0.
int NPC_INTERACT(const std::shared_ptr<TEntity>& who);
