from header_particle_systems import *
####################################################################################################################
#  Each particle system record is a tuple of these 24 fields, in this order:
#  1) Particle system id (string): the prefix "psys_" is added to it automatically.
#  2) Flags: psf_ constants joined with |, or 0 if there are none.
#  3) Mesh name (string): the mesh drawn for each particle.
#  4) Particles per second (int): how many particles the system emits each second.
#  5) Life (float): how many seconds a particle lives.
#  6) Damping (float): how much of its speed a particle loses to friction.
#  7) Gravity strength (float): how strongly gravity pulls the particles down.
#  8) Turbulence size (float): the size of the random turbulence.
#  9) Turbulence strength (float): how strongly the turbulence moves the particles.
# 10) Alpha key 1 (time, magnitude)
# 11) Alpha key 2 (time, magnitude)
# 12) Red key 1 (time, magnitude)
# 13) Red key 2 (time, magnitude)
# 14) Green key 1 (time, magnitude)
# 15) Green key 2 (time, magnitude)
# 16) Blue key 1 (time, magnitude)
# 17) Blue key 2 (time, magnitude)
# 18) Scale key 1 (time, magnitude)
# 19) Scale key 2 (time, magnitude)
#     Times are in seconds of a particle's life. Between the two keys of a pair the
#     magnitude is interpolated; before the first and after the second it stays fixed.
#     Alpha is the exception: it starts from 0 at birth and rises to the first key.
# 20) Emit box size (x, y, z): the box in which new particles appear.
# 21) Emit velocity (x, y, z): the starting speed of new particles.
# 22) Emit direction randomness (float): how much the starting direction may vary.
# 23) Rotation speed (float): in degrees per second.
# 24) Rotation damping (float): how fast the rotation slows down.
####################################################################################################################

particle_systems = [

("torch_fire", psf_billboard_3d|psf_randomize_rotation|psf_randomize_size, "prt_mesh_fire_1",
50, 0.350000, 0.200000, 0.030000, 10.000000, 0.000000,
(0.500000, 0.800000), (1.000000, 0.000000),
(0.500000, 1.000000), (1.000000, 0.900000),
(0.500000, 0.700000), (1.000000, 0.300000),
(0.500000, 0.200000), (1.000000, 0.100000),
(0.000000, 0.150000), (0.400000, 0.300000),
(0.040000, 0.010000, 0.001000),
(0.000000, 0.000000, 0.500000),
0.000000,
200.000000,
0.000000
),
("torch_smoke", psf_billboard_2d|psf_billboard_3d, "prtcl_dust_a",
15, 3.500000, 0.400000, -0.030000, 10.000000, 0.100000,
(0.000000, 0.250000), (1.000000, 0.000000),
(0.000000, 0.200000), (1.000000, 0.100000),
(0.000000, 0.200000), (1.000000, 0.090000),
(0.000000, 0.200000), (1.000000, 0.080000),
(0.000000, 0.500000), (0.800000, 2.500000),
(0.100000, 0.100000, 0.100000),
(0.000000, 0.000000, 1.500000),
0.100000,
0.000000,
0.000000
),
("game_rain", psf_always_emit|psf_global_emit_dir|psf_2d_turbulance, "prtcl_rain",
500, 0.500000, 0.330000, 1.000000, 10.000000, 0.000000,
(1.000000, 0.300000), (1.000000, 0.300000),
(1.000000, 1.000000), (1.000000, 1.000000),
(1.000000, 1.000000), (1.000000, 1.000000),
(1.000000, 1.000000), (1.000000, 1.000000),
(1.000000, 1.000000), (1.000000, 1.000000),
(8.200000, 8.200000, 0.200000),
(0.000000, 0.000000, -10.000000),
0.000000,
0.000000,
0.500000
),
("dust_cloud", 8196, "prt_mesh_dust_1",
5, 2.000000, 0.900000, 0.000000, 4.000000, 2.500000,
(0.100000, 0.600000), (1.000000, 0.000000),
(0.000000, 0.700000), (1.000000, 0.700000),
(0.000000, 0.600000), (1.000000, 0.600000),
(0.000000, 0.500000), (1.000000, 0.500000),
(0.000000, 1.000000), (1.000000, 4.000000),
(1.000000, 1.000000, 0.200000),
(0.000000, 0.000000, 0.200000),
0.500000,
30.000000
),

]