from module_constants import *
from ID_factions import *
from header_items import  *
from header_operations import *
from header_triggers import *

# A module-system compiler may bring item helpers with finer packing than header_items.py
# (weights to 0.01 kg, larger hit points and quantities); they are used when present.
try:
  import compiler as _compiler
  if hasattr(_compiler, "AGGREGATE"):
    from compiler import *
except ImportError:
  pass

####################################################################################################################
#  Each item record contains the following fields:
#  1) Item id: used for referencing items in other files. The prefix itm_ is added automatically.
#  2) Item name: the name shown in the inventory window.
#  3) List of meshes: tuples of a mesh name and the modifier bits the mesh matches.
#     The first mesh of the list is the default one; the others are shown instead of it
#     for the modifiers they match, or as ixmesh_inventory, ixmesh_flying_ammo, ixmesh_carry.
#  4) Item flags. See header_items.py for the names.
#  5) Item capabilities: the animations the item is used with. See header_items.py.
#  6) Item value: the base price before modifiers and trade are applied.
#  7) Item stats: bitwise-or of weight, abundance, difficulty, armor, speed rating and so on.
#  8) Modifier bits: the modifiers that an item of this kind may be given.
#  9) [Optional] Triggers: a list of simple triggers, each a check interval and an
#     operation block.
# 10) [Optional] Factions: the factions in which the item can be found as merchandise.
####################################################################################################################

# Some constants for ease of use.
imodbits_none = 0
imodbits_horse_basic = imodbit_swaybacked|imodbit_lame|imodbit_spirited|imodbit_heavy|imodbit_stubborn
imodbits_cloth  = imodbit_tattered | imodbit_ragged | imodbit_sturdy | imodbit_thick | imodbit_hardened
imodbits_armor  = imodbit_rusty | imodbit_battered | imodbit_crude | imodbit_thick | imodbit_reinforced |imodbit_lordly
imodbits_plate  = imodbit_cracked | imodbit_rusty | imodbit_battered | imodbit_crude | imodbit_thick | imodbit_reinforced |imodbit_lordly
imodbits_polearm = imodbit_cracked | imodbit_bent | imodbit_balanced
imodbits_shield  = imodbit_cracked | imodbit_battered |imodbit_thick | imodbit_reinforced
imodbits_sword   = imodbit_rusty | imodbit_chipped | imodbit_balanced |imodbit_tempered
imodbits_sword_high   = imodbit_rusty | imodbit_chipped | imodbit_balanced |imodbit_tempered|imodbit_masterwork
imodbits_axe   = imodbit_rusty | imodbit_chipped | imodbit_heavy
imodbits_mace   = imodbit_rusty | imodbit_chipped | imodbit_heavy
imodbits_pick   = imodbit_rusty | imodbit_chipped | imodbit_balanced | imodbit_heavy
imodbits_bow = imodbit_cracked | imodbit_bent | imodbit_strong |imodbit_masterwork
imodbits_crossbow = imodbit_cracked | imodbit_bent | imodbit_masterwork
imodbits_missile   = imodbit_bent | imodbit_large_bag
imodbits_thrown   = imodbit_bent | imodbit_heavy| imodbit_balanced| imodbit_large_bag
imodbits_thrown_minus_heavy = imodbit_bent | imodbit_balanced| imodbit_large_bag

imodbits_horse_good = imodbit_spirited|imodbit_heavy
imodbits_good   = imodbit_sturdy | imodbit_thick | imodbit_hardened | imodbit_reinforced
imodbits_bad    = imodbit_rusty | imodbit_chipped | imodbit_tattered | imodbit_ragged | imodbit_cracked | imodbit_bent

items = [

["practice_stone", "Practice_Stone", [("stone_a", 0)], itp_unique, 0, 1, weight(2.000000)|abundance(100), imodbits_none], 
["saddle_horse", "Saddle_Horse", [("saddle_horse", 0), ("saddle_horse_lame", 1073741824)], itp_type_horse|itp_merchandise, 0, 240, weight(0.000000)|abundance(80)|difficulty(1)|hit_points(110)|body_armor(12)|horse_speed(42)|horse_maneuver(40)|horse_charge(15)|horse_scale(100), imodbits_horse_basic, [], [fac_commoners, fac_merchants]], 
["short_sword", "Short_Sword", [("short_sword", 0), ("short_sword_scabbard", ixmesh_carry)], itp_type_one_handed_wpn|itp_merchandise|itp_wooden_parry|itp_primary, 25231360, 200, weight(1.250000)|abundance(100)|difficulty(6)|weapon_length(80)|spd_rtng(99)|swing_damage(30, cut)|thrust_damage(25, pierce), imodbits_sword], 
["war_maul", "War_Maul", [("war_maul", 0)], itp_type_two_handed_wpn|itp_two_handed|itp_cant_use_on_horseback|itp_crush_through, 16384, 410, weight(9.500000)|abundance(60)|difficulty(12)|weapon_length(110)|spd_rtng(82)|swing_damage(30, blunt)|thrust_damage(0, cut), imodbits_axe], 
["pike", "Pike", [("pike", 0)], itp_type_polearm|itp_primary|itp_fit_to_head|itp_offset_lance|itp_covers_head|itp_couchable|itp_is_pike, 16777216, 125, weight(3.000000)|abundance(100)|difficulty(9)|weapon_length(245)|spd_rtng(81)|swing_damage(26, cut)|thrust_damage(26, pierce), imodbits_polearm], 
["arrows", "Arrows", [("arrow", 0), ("flying_arrow", ixmesh_flying_ammo), ("quiver", ixmesh_carry)], itp_type_arrows|itp_default_ammo|itp_merchandise, 0, 72, weight(3.000000)|abundance(160)|weapon_length(95)|max_ammo(30)|thrust_damage(28, pierce), imodbits_missile], 
["bolts", "Bolts", [("bolt", 0), ("bolt_bag", ixmesh_inventory)], itp_type_bolts|itp_default_ammo|itp_merchandise, 0, 64, weight(2.250000)|abundance(90)|weapon_length(55)|max_ammo(29)|thrust_damage(27, pierce), imodbits_missile], 
["round_shield", "Round_Shield", [("shield_round", 0)], itp_type_shield|itp_merchandise, 0, 105, weight(4.000000)|abundance(100)|difficulty(2)|hit_points(340)|body_armor(15)|spd_rtng(90)|shield_width(40)|shield_height(50), imodbits_shield], 
["buckler", "Buckler", [("shield_buckler", 0)], itp_type_shield, 0, 48, weight(2.000000)|abundance(100)|difficulty(0)|hit_points(200)|body_armor(10)|spd_rtng(100)|shield_width(30), imodbits_shield], 
["hunting_bow", "Hunting_Bow", [("hunting_bow", 0), ("hunting_bow_carry", ixmesh_carry)], itp_type_bow|itp_two_handed|itp_primary|itp_covers_legs|itp_doesnt_cover_hair|itp_can_penetrate_shield, 0, 60, weight(1.000000)|abundance(100)|difficulty(0)|accuracy(90)|spd_rtng(100)|shoot_speed(52)|max_ammo(0)|thrust_damage(19, pierce)|weapon_length(0), imodbits_bow], 
["light_crossbow", "Light_Crossbow", [("crossbow_a", 0)], itp_type_crossbow|itp_primary|itp_civilian|itp_next_item_as_melee, 0, 180, weight(2.500000)|abundance(100)|difficulty(8)|accuracy(88)|spd_rtng(42)|shoot_speed(68)|max_ammo(1)|thrust_damage(32, pierce)|weapon_length(0), imodbits_crossbow], 
["throwing_knives", "Throwing_Knives", [("throwing_knife", 0)], itp_type_thrown|itp_primary|itp_consumable, 0, 90, weight(3.500000)|abundance(100)|difficulty(0)|accuracy(95)|spd_rtng(110)|shoot_speed(25)|max_ammo(14)|thrust_damage(26, pierce)|weapon_length(0), imodbits_thrown], 
["bread", "Bread", [("bread_a", 0)], itp_type_goods|itp_merchandise|itp_food|itp_consumable, 0, 50, weight(30.000000)|abundance(110)|max_ammo(50)|food_quality(40), imodbits_none, [], [fac_outlaws]], 
["iron", "Iron", [("iron", 0)], itp_type_goods|itp_merchandise, 0, 264, weight(60.000000)|abundance(90)|food_quality(0), imodbits_none], 
["leather_cap", "Leather_Cap", [("leather_cap", 0)], itp_type_head_armor|itp_merchandise|itp_fit_to_head|itp_offset_lance|itp_covers_head|itp_couchable, 0, 24, weight(1.000000)|abundance(100)|difficulty(0)|head_armor(10)|body_armor(0)|leg_armor(0), imodbits_cloth], 
["padded_cloth", "Padded_Cloth", [("padded_cloth_a", 0)], itp_type_body_armor|itp_merchandise|itp_civilian|itp_next_item_as_melee, 0, 297, weight(11.000000)|abundance(100)|difficulty(0)|head_armor(0)|body_armor(22)|leg_armor(6), imodbits_armor, [
    (ti_on_init_item, [
        (store_trigger_param_1, ":var_0"),
        (cur_item_set_tableau_material, "tableau_banner_a01", ":var_0"),
    ]),
]], 
["leather_boots", "Leather_Boots", [("boot_leather", 0)], itp_type_foot_armor|itp_merchandise|itp_covers_legs|itp_doesnt_cover_hair|itp_can_penetrate_shield, 0, 174, weight(1.500000)|abundance(100)|difficulty(9)|head_armor(0)|body_armor(0)|leg_armor(16), imodbits_cloth], 
["leather_gloves", "Leather_Gloves", [("leather_gloves_L", 0)], itp_type_hand_armor, 0, 130, weight(0.250000)|abundance(100)|difficulty(0)|head_armor(0)|body_armor(2)|leg_armor(0), imodbits_armor], 
["flintlock_pistol", "Flintlock_Pistol", [("flintlock_pistol", 0)], itp_type_pistol|itp_primary|itp_civilian|itp_next_item_as_melee, 0, 230, weight(1.500000)|abundance(100)|difficulty(0)|accuracy(65)|spd_rtng(38)|shoot_speed(160)|max_ammo(1)|thrust_damage(45, pierce)|weapon_length(0), imodbits_none], 
["musket", "Musket", [("musket", 0)], itp_type_musket|itp_two_handed|itp_primary|itp_cant_reload_while_moving, 0, 620, weight(5.000000)|abundance(100)|difficulty(0)|accuracy(80)|spd_rtng(25)|shoot_speed(190)|max_ammo(1)|thrust_damage(45, pierce)|weapon_length(0), imodbits_none], 
["cartridges", "Cartridges", [("cartridge_a", 0)], itp_type_bullets|itp_default_ammo|itp_merchandise, 0, 41, weight(3.000000)|abundance(100)|weapon_length(3)|max_ammo(50)|thrust_damage(1, pierce), imodbits_missile], 
["sheep", "Sheep", [("sheep", 0)], itp_type_animal, 0, 80, weight(20.000000)|abundance(100), imodbits_none], 
["book_tactics", "Book_of_Tactics", [("book_a", 0)], itp_type_book|itp_unique, 0, 4000, weight(0.500000)|abundance(100), imodbits_none], 
["town_banner", "Town_Banner", [], 0, 0, 10, weight(3.000000)|abundance(100), imodbits_none, [
    (ti_on_init_item, [
        (try_begin),
            (eq, ":var_0", 1),
            (assign, ":var_1", 5),
        (try_end),
    ]),
    (ti_on_weapon_attack, [
    ]),
], [fac_commoners, fac_kingdom_1]], 

]