from header_postfx import *

####################################################################################################################
#  Each post-effect record contains the following fields:
#  1) Post-effect id (string): referenced with the "pfx_" prefix.
#  2) Flags (int): post-effect flags, a plain number.
#  3) Tonemap operator type (int): one of 0 to 3.
#  4) Shader parameters 1 (4 floats): HDRRange, HDRExposureScaler, LuminanceAverageScaler, LuminanceMaxScaler.
#  5) Shader parameters 2 (4 floats): BrightpassTreshold, BrightpassPostPower, BlurStrenght, BlurAmount.
#  6) Shader parameters 3 (4 floats): AmbientColorCoef, SunColorCoef, SpecularCoef, reserved.
#  The shader receives the three parameter lists as its editor vectors 1 to 3:
	#define pfx_shader_params_1 postfx_editor_vector[1]
	#define pfx_shader_params_2 postfx_editor_vector[2]
	#define pfx_shader_params_3 postfx_editor_vector[3]
#  Each vector holds the four values of its list in the order given above.
####################################################################################################################

postfx_params = [

("default", 0, 0, [128.000000, 1.000000, 1.254900, 10.000000], [0.647100, 4.784300, 4.161600, 0.001550], [0.980400, 0.980400, 1.529400, 1.000000]),
("night", 0, 1, [128.000000, 0.588200, 0.980400, 0.980400], [0.078400, 2.117600, 1.372500, 0.125500], [0.980400, 0.980400, 1.764700, 1.000000]),
("dusk", 1, 3, [64.000000, 1.250000, 1.100000, 8.500000], [0.500000, 2.000000, 1.500000, 0.250000], [1.200000, 0.750000, 1.000000, 0.000000]),

]