-- The entity layer's class table: one entry per class of the layer, each naming
-- its parent along the class chain (0: none). Read once at start-up.
ClassDefinition = {
  {Name = "KVAssetConfig", Id = 1, ParentId = 0},
  {Name = "KVEntity", Id = 2, ParentId = 1},
  {Name = "KVEntity2D", Id = 3, ParentId = 2},
  {Name = "CustomEntity2D", Id = 4, ParentId = 3},
  {Name = "AnimatedEntity", Id = 5, ParentId = 4},
  {Name = "StaticEntity2D", Id = 6, ParentId = 4},
  {Name = "Button2D", Id = 7, ParentId = 6},
  {Name = "TextEntity2D", Id = 8, ParentId = 6},
  {Name = "KVCollisionObject2D", Id = 9, ParentId = 0},
  {Name = "KVRect", Id = 10, ParentId = 9},
  {Name = "KVRay2D", Id = 11, ParentId = 9},
  {Name = "KVPath", Id = 12, ParentId = 0},
  {Name = "KVCollisionContext", Id = 13, ParentId = 0},
  {Name = "KVMouseContext", Id = 14, ParentId = 0},
  {Name = "KVTimeContext", Id = 15, ParentId = 0},
}
