// Registers every template the game copies: stickman, shelf, slot, grid canvas and cell, and one
// item template per catalog entry.
#pragma once

class ItemDatas;

namespace scenes {

/// Safe to call again (a new catalog re-registers its items).
void RegisterTemplates(const ItemDatas& catalog);

void RegisterStickmanTemplate();
void RegisterShelfTemplate();
void RegisterSlotTemplate();
void RegisterGridTemplates();
void RegisterItemTemplates(const ItemDatas& catalog);

}  // namespace scenes
