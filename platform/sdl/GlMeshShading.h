#pragma once
// How a mesh's pixel is lit. Its own header because the benchmarks' floor program draws the
// frames the game recorded with these very words, so that it does the same work a pixel.

namespace platform {

// Made twice, lit and with "#define UNLIT" for emissive meshes, which take their colour as it is:
// llvmpipe runs both sides of a branch for every pixel, so one program with a switch lit every
// flash and crack in vain. Both share the gamma on the way out.
inline constexpr const char* MESH_FS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uKey;
uniform vec3 uFill;
uniform vec3 uKeyColor;
uniform vec3 uFillColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uSpecular;
uniform float uShininess;
uniform float uRim;
uniform float uShine;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    vec3 lit = base.rgb;
#ifndef UNLIT
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uEye - vWorld);
        float key = max(dot(n, uKey), 0.0);
        float fill = max(dot(n, uFill), 0.0);
        vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
        vec3 h = normalize(uKey + v);
        float spec = pow(max(dot(n, h), 0.0), uShininess) * key * uSpecular * uShine;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
        lit = base.rgb * (ambient + key * uKeyColor + fill * uFillColor)
            + uKeyColor * spec + vec3(rim);
    }
#endif
    fragColor = vec4(pow(clamp(lit, 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
}
)";

}  // namespace platform
