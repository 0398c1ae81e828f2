import random

from header_common import *
from header_items import *
from header_troops import *
from header_skills import *
from ID_troops import *
from ID_factions import *
from ID_items import *
from ID_scenes import *

####################################################################################################################
#  Each troop contains the following fields:
#  1) Troop id (string): used to refer to the troop in other files. The prefix trp_ is added to it automatically.
#  2) Name (string): the singular name shown in the game, for example in the party window and in battle messages.
#  3) Plural name (string): shown when the troop stands for more than one person, for example in a stack of ten.
#  4) Flags (int): see header_troops.py for the tf_ constants (gender, hero, guarantees and so on).
#  5) Scene (int): the scene and entry point where the troop can be met,
#     e.g. scn_castle_1|entry(1) places it at entry point 1 of that castle scene.
#  6) Reserved (int): not used by the game; write reserved or 0.
#  7) Faction (int): the faction that the troop belongs to, as a fac_ id.
#  8) Inventory (list): the items the troop carries, e.g. [itm_sword, itm_shield]. Heroes keep the whole list;
#     regular troops pick their equipment from it each time they are spawned.
#  9) Attributes (int): for example str_6|agi_6|int_4|cha_5|level(5)
# 10) Weapon proficiencies (int): for example wp_one_handed(55)|wp_archery(30).
#     wp(x) gives random proficiencies that lie close to x.
# 11) Skills (int): for example knows_riding_2|knows_athletics_3
# 12) Face code (int): copy it from the face generator with ctrl+E while editing a face.
# 13) Second face code (int): regular troops get random faces between the first code and this one.
# 14) Troop image (string): a picture shown in conversations in place of the 3D figure of the troop.
#
#  Town names used by the examples:
#  town_1   Ardenmoor
#  town_2   Belcastra
#  town_3   Coldharbor
#  town_4   Dunmere
#  town_5   Elsworth
#  town_6   Fenwick
#  town_7   Greyhollow
#  town_8   Harrowgate
#  town_9   Ironvale
#  town_10  Jadeport
#  town_11  Kestrel Rock
#  town_12  Lindenfall
#  town_13  Marrowby
#  town_14  Northwatch
####################################################################################################################

# Some constant and function declarations to be used below...
# wp_one_handed () | wp_two_handed () | wp_polearm () | wp_archery () | wp_crossbow () | wp_throwing ()
def wp(x):
  n = 0
  r = 10 + int(x / 10)
  n |= wp_one_handed(x)
  n |= wp_two_handed(x)
  n |= wp_polearm(x)
  n |= wp_archery(x)
  n |= wp_crossbow(x)
  n |= wp_throwing(x)
  return n

def wpe(m,a,c,t):
   n = 0
   n |= wp_one_handed(m)
   n |= wp_two_handed(m)
   n |= wp_polearm(m)
   n |= wp_archery(a)
   n |= wp_crossbow(c)
   n |= wp_throwing(t)
   return n

def wpex(o,w,p,a,c,t):
   n = 0
   n |= wp_one_handed(o)
   n |= wp_two_handed(w)
   n |= wp_polearm(p)
   n |= wp_archery(a)
   n |= wp_crossbow(c)
   n |= wp_throwing(t)
   return n
   
def wp_melee(x):
  n = 0
  r = 10 + int(x / 10)
  n |= wp_one_handed(x + 20)
  n |= wp_two_handed(x)
  n |= wp_polearm(x + 10)
  return n

reserved = 0

no_scene = 0

tf_guarantee_all = tf_guarantee_boots|tf_guarantee_armor|tf_guarantee_gloves|tf_guarantee_helmet|tf_guarantee_horse|tf_guarantee_shield|tf_guarantee_ranged
tf_guarantee_all_wo_ranged = tf_guarantee_boots|tf_guarantee_armor|tf_guarantee_gloves|tf_guarantee_helmet|tf_guarantee_horse|tf_guarantee_shield

# Attribute and skill words used below: each returns its value in its place of the packed word.
def _troop_field(shift, mask):
  return lambda value: (value & mask) << shift

strength = _troop_field(0, 0xFF)
agility = _troop_field(8, 0xFF)
intelligence = _troop_field(16, 0xFF)
charisma = _troop_field(24, 0xFF)

_skill_names = ["trade", "leadership", "prisoner_management", "reserved_1", "reserved_2", "reserved_3",
  "reserved_4", "persuasion", "engineer", "first_aid", "surgery", "wound_treatment", "inventory_management",
  "spotting", "pathfinding", "tactics", "tracking", "trainer", "reserved_5", "reserved_6", "reserved_7",
  "reserved_8", "looting", "horse_archery", "riding", "athletics", "shield", "weapon_master", "reserved_9",
  "reserved_10", "reserved_11", "reserved_12", "reserved_13", "power_draw", "power_throw", "power_strike",
  "ironflesh", "reserved_14", "reserved_15", "reserved_16", "reserved_17", "reserved_18"]
for _skill_index, _skill_name in enumerate(_skill_names):
  globals()[_skill_name] = _troop_field(4 * _skill_index, 0xF)

troops = [

["player", "Player", "Player", tf_male|tf_hero|tf_unmoveable_in_party_window, no_scene, reserved, fac_player_faction, 
    [], 
    strength(4)|agility(4)|intelligence(4)|charisma(4)|level(1),
    wp_one_handed(15)|wp_two_handed(15)|wp_polearm(15)|wp_archery(15)|wp_crossbow(15)|wp_throwing(15)|wp_firearm(0),
    trade(0)|leadership(1)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(0)|riding(1)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0x0000010000000000000000000000000000000000000000000000000000000000, 0x0000000000000000000000000000000000000000000000000000000000000000,
    "0", 0, 0
],
["guard", "Town Guard", "Town Guards", tf_male|tf_guarantee_boots|tf_guarantee_armor|tf_guarantee_horse, scn_town_1_tavern|entry(2), reserved, fac_kingdom_1, 
    [itm_short_sword, [itm_round_shield, 38], itm_leather_boots, itm_leather_gloves, itm_leather_cap], 
    strength(10)|agility(8)|intelligence(5)|charisma(5)|level(8),
    wp_one_handed(80)|wp_two_handed(60)|wp_polearm(70)|wp_archery(30)|wp_crossbow(20)|wp_throwing(40)|wp_firearm(0),
    trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(0)|riding(2)|athletics(3)|shield(0)|weapon_master(1)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(3)|ironflesh(4)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0x00000800000000000000011F71FB04CB00000000000000000000000000000000, 0x0000080000000000000008FB8FD985EB00000000000000000000000000000000,
    "pic_guard", trp_veteran_guard, 0
],
["merchant", "Sara the \"Fair\" Trader", "Traders", tf_female|tf_hero|tf_is_merchant, scn_town_1_tavern|entry(4), reserved, fac_merchants, 
    [itm_bread, itm_sheep, itm_book_tactics], 
    strength(6)|agility(6)|intelligence(12)|charisma(14)|level(10),
    wp_one_handed(20)|wp_two_handed(10)|wp_polearm(10)|wp_archery(10)|wp_crossbow(10)|wp_throwing(10)|wp_firearm(0),
    trade(7)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(5)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(6)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(0)|riding(0)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0x0000020000000000000000000000022B00000000000000000000000000000000, 0x0000000000000000000000000000000000000000000000000000000000000000,
    "0", 0, 0
],
["bandit", "Bandit", "Bandits", tf_male|tf_randomize_face, no_scene, reserved, fac_outlaws, 
    [itm_pike, itm_hunting_bow, itm_arrows, itm_throwing_knives, 99], 
    strength(9)|agility(9)|intelligence(4)|charisma(3)|level(6),
    wp_one_handed(50)|wp_two_handed(40)|wp_polearm(60)|wp_archery(55)|wp_crossbow(10)|wp_throwing(70)|wp_firearm(0),
    trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(1)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(2)|horse_archery(0)|riding(0)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(2)|power_strike(0)|ironflesh(0)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0x0000000000000000000000000000000000000000000000000000000000000000, 0x0000040000000000000004000000000000000000000000000000000000000000,
    "0", 0, 0
],
["undead_knight", "Undead Knight", "Undead Knights", tf_undead|tf_mounted|tf_guarantee_horse|tf_guarantee_shield, scn_arena|entry(3), reserved, fac_outlaws, 
    [itm_saddle_horse, itm_war_maul, itm_buckler], 
    strength(20)|agility(12)|intelligence(3)|charisma(3)|level(30),
    wp_one_handed(160)|wp_two_handed(200)|wp_polearm(120)|wp_archery(0)|wp_crossbow(0)|wp_throwing(0)|wp_firearm(0),
    trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(2)|riding(6)|athletics(0)|shield(4)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0x0000000000000001000000000000000200000000000000030000000000000004, 0x0000000000000005000000000000000600000000000000070000000000000008,
    "pic_undead", 0, 0
],
["veteran_guard", "Veteran Guard", "Veteran Guards", tf_male|tf_guarantee_boots|tf_guarantee_armor|tf_guarantee_helmet|tf_guarantee_gloves|tf_guarantee_horse|tf_guarantee_shield|tf_guarantee_ranged, no_scene|entry(2), reserved, fac_kingdom_1, 
    [itm_short_sword, itm_round_shield, itm_leather_boots, itm_leather_gloves, itm_leather_cap, itm_padded_cloth, itm_light_crossbow, itm_bolts], 
    strength(14)|agility(11)|intelligence(6)|charisma(6)|level(16),
    wp_one_handed(120)|wp_two_handed(90)|wp_polearm(110)|wp_archery(40)|wp_crossbow(90)|wp_throwing(50)|wp_firearm(30),
    trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(0)|riding(4)|athletics(4)|shield(3)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(5)|ironflesh(6)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(1),
    0x00000800000000000000011F71FB04CB00000000000000000000000000000000, 0x0000080000000000000008FB8FD985EB00000000000000000000000000000000,
    "0", 0, 0
],
["farmer", "Farmer", "Farmers", tf_female|tf_randomize_face, no_scene, reserved, fac_commoners, 
    [itm_iron, itm_bread], 
    strength(5)|agility(5)|intelligence(4)|charisma(4)|level(2),
    wp_one_handed(20)|wp_two_handed(15)|wp_polearm(25)|wp_archery(10)|wp_crossbow(0)|wp_throwing(10)|wp_firearm(0),
    trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(1)|first_aid(1)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(0)|riding(0)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0x0000020000000000000000000000000000000000000000000000000000000000, 0x000002000000000000003FFFFFFFFFFF00000000000000000000000000000000,
    "0", trp_guard, trp_bandit
],
["ghost", "Ghost", "Ghosts", 1073741840, no_scene, reserved, 0, 
    [], 
    strength(1)|agility(1)|intelligence(1)|charisma(1)|level(1),
    wp_one_handed(0)|wp_two_handed(0)|wp_polearm(0)|wp_archery(0)|wp_crossbow(0)|wp_throwing(0)|wp_firearm(0),
    trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(0)|riding(0)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0x0000000000000000000000000000000000000000000000000000000000000000, 0x0000000000000000000000000000000000000000000000000000000000000000,
    "0", 0, 0
],
["stub", "Stub", "Stubs", tf_male, no_scene, reserved, 0, 
    [], 
    strength(0)|agility(0)|intelligence(0)|charisma(0)|level(0),
    wp_one_handed(0)|wp_two_handed(0)|wp_polearm(0)|wp_archery(0)|wp_crossbow(0)|wp_throwing(0)|wp_firearm(0),
    trade(0)|leadership(0)|prisoner_management(0)|reserved_1(0)|reserved_2(0)|reserved_3(0)|reserved_4(0)|persuasion(0)|engineer(0)|first_aid(0)|surgery(0)|wound_treatment(0)|inventory_management(0)|spotting(0)|pathfinding(0)|tactics(0)|tracking(0)|trainer(0)|reserved_5(0)|reserved_6(0)|reserved_7(0)|reserved_8(0)|looting(0)|horse_archery(0)|riding(0)|athletics(0)|shield(0)|weapon_master(0)|reserved_9(0)|reserved_10(0)|reserved_11(0)|reserved_12(0)|reserved_13(0)|power_draw(0)|power_throw(0)|power_strike(0)|ironflesh(0)|reserved_14(0)|reserved_15(0)|reserved_16(0)|reserved_17(0)|reserved_18(0),
    0, 0,
    "", 0, 0
],

]