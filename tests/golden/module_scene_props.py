from header_common import *
from header_scene_props import *
from header_operations import *
from header_triggers import *
from header_sounds import *
from module_constants import *
import string

####################################################################################################################
#  Each scene prop record is a tuple of five fields:
#  1) Scene prop id (string); other files use it with the prefix "spr_".
#  2) Flags: sokf_ constants joined with |, plus spr_hit_points() and spr_use_time().
#  3) Mesh name (string): the mesh shown for this prop.
#  4) Physics object name (string): the collision body, or "0" for none.
#  5) Triggers: list of simple triggers (interval, [operations]).
####################################################################################################################

scene_props = [

("invalid_object", 0, "question_mark", "0", []),
("chest_a", sokf_type_container, "chest_gothic", "bochest_gothic", []),
("torch", 0, "torch_a", "0", [
    (ti_on_scene_prop_init,
    [
        (set_position_delta, 0, -35, 48),
        (particle_system_add_new, "psys_torch_fire"),
        (particle_system_add_new, "psys_torch_smoke"),
    ]),
]),
("gate_wood", sokf_show_hit_point_bar|sokf_destructible|sokf_moveable|spr_hit_points(200)|spr_use_time(20), "gate_wood_a", "bo_gate_wood_a", [
    (ti_on_scene_prop_init,
    [
        (store_trigger_param_1, ":var_0"),
        (prop_instance_enable_physics, ":var_0", 1),
    ]),    (ti_on_scene_prop_destroy,
    [
        (play_sound, "snd_horn_blow"),
        (try_begin),
            (eq, reg1, 1),
            (assign, reg2, 0),
        (else_try),
            (assign, reg2, 1),
        (try_end),
    ]),    (ti_on_scene_prop_hit,
    [
    ]),
]),
("barrier_4m", sokf_type_barrier|sokf_invisible, "barrier_4m", "bo_barrier_4m", []),

]