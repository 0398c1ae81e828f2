from header_common import *
from header_animations import *

####################################################################################################################
#  Each animation record contains the following fields:
#  1) Animation id (string): the name of the animation. References to it use the automatic "anim_" prefix.
#  2) Animation flags (int): a combination of acf_ flags from header_animations.py, or 0 for none.
#  3) Master animation flags (int): a priority value (amf_priority_...) combined with any further amf_ flags.
#  4) Animation sequences (list): the sequences the animation plays, each a list of the following fields:
#     4.1) Duration of the sequence in seconds (float).
#     4.2) Name of the animation resource that holds the frames of the sequence (string).
#     4.3) Beginning frame of the sequence within the resource (int).
#     4.4) Ending frame of the sequence within the resource (int).
#     4.5) Sequence flags (int): arf_ flags such as the blend-in time, arf_cyclic and the sound flags.
#####################################################################################################################

amf_priority_jump           = 2
amf_priority_ride           = 2
amf_priority_continue       = 1
amf_priority_attack         = 10
amf_priority_cancel         = 12
amf_priority_defend         = 14
amf_priority_defend_parry   = amf_priority_defend + 1
amf_priority_throw          = amf_priority_defend + 1
amf_priority_blocked        = amf_priority_defend_parry
amf_priority_parried        = amf_priority_defend_parry
amf_priority_kick           = 33
amf_priority_jump_end       = 33
amf_priority_reload         = 60
amf_priority_mount          = 64
amf_priority_equip          = 70
amf_priority_rear           = 74
amf_priority_striked        = 80
amf_priority_fall_from_horse= 81
amf_priority_die            = 95



horse_move = 10000
combat     = 20000
defend     = 35000
blow       = 40000

attack_parried_duration = 0.6
attack_blocked_duration = 0.3
attack_blocked_duration_thrust = attack_blocked_duration + 0.3
attack_parried_duration_thrust = attack_parried_duration + 0.1
defend_parry_duration_1 = 0.6
defend_parry_duration_2 = 0.6
defend_parry_duration_3 = 0.8
ready_durn     = 0.35
defend_duration = 0.75
defend_keep_duration = 2.0
cancel_duration = 0.25

blend_in_defense = arf_blend_in_3
blend_in_ready = arf_blend_in_6
blend_in_release = arf_blend_in_5
blend_in_parry = arf_blend_in_5
blend_in_parried = arf_blend_in_3


blend_in_walk = arf_blend_in_3
blend_in_continue = arf_blend_in_1

#### Animations begin here

# The animations below are hard-coded in the game engine, which finds each of them by its position and id:
# do not move, insert or remove entries and do not rename them. The spare slots are the only exception;
# the ids of those unused entries may be changed to give them a new purpose, as long as each one keeps its
# original position in the animation list.

animations = [

["stand", 0, amf_client_prediction, 
[3.000000, "stand_man", 0, 100, arf_cyclic|arf_use_stand_progress, 0, (0.000000, 0.000000, 0.000000), 0.250000],
[4.000000, "stand_man", 100, 220, arf_cyclic|arf_use_stand_progress, 0, (0.000000, 0.000000, 0.000000), 0.500000],
],

["walk_forward", acf_align_with_ground, amf_priority_continue|amf_use_cycle_period|amf_client_prediction, 
[0.900000, "walk_forward", 0, 24, arf_blend_in_3|arf_make_walk_sound|arf_cyclic|arf_use_walk_progress, 0, (0.000000, 0.400000, 0.000000), 0.750000],
],

["attack_sword_left", acf_enforce_lowerbody|acf_left_cut, 35684362, 
[1.100000, "attack_sword_left", 0, 33, arf_blend_in_1|arf_blend_in_3, 0, (0.000000, -0.300000, 0.000000), 0.450000],
[0.600000, "attack_sword_left", 33, 50, arf_blend_in_1|arf_two_handed_blade, 1, (0.000000, 0.000000, 0.100000), 0.900000],
],

["ride_jump", acf_synch_with_horse|acf_align_with_ground, amf_priority_jump|amf_rider_rot_throw, 
[1.000000, "horse_jump", 0, 30, arf_make_custom_sound, 0],
],

["defend_shield", acf_enforce_lowerbody|acf_rot_vertical_sword, amf_priority_cancel|amf_start_instantly|amf_keep, 
[2.000000, "defend_shield", 0, 10, arf_blend_in_3|arf_stick_item_to_left_hand|arf_cyclic, 0, (0.000000, 0.000000, 0.000000), 0.000000],
],

["unused_human_anim_1", 0, 0, 
],


]