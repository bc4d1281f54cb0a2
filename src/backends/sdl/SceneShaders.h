// GLSL of the 3D pass (written once for GLSL 3.30 core and GLSL ES 3.00: see ShaderProgram).
#pragma once

namespace desktop::shaders {

// Lighting is worked out per vertex (the shapes are smooth and small, and software rasterisers pay for
// every instruction per pixel); the fragment applies the texture and the distance fog (per pixel, as the
// floor is one big quad).
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance (MeshInstance): one draw call covers every copy of a mesh.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iMaterial;  // smoothness, unlit, emission, texture scroll
layout(location = 12) in vec4 iTexScale;  // object scale, texture density
layout(location = 13) in vec2 iTurn;      // cos, sin of a turn about the mesh's own y
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uEye;
uniform int uTexMode;
// Pushes a draw back in depth (the environment's floor, so scene floors at its height win) without
// polygon offset, which would make the rasteriser build another triangle set-up at start-up.
uniform float uDepthBias;
out vec3 vLight;
out vec3 vAdd;
out vec2 vUv;
out vec3 vWorld;
flat out vec4 vColor;
vec2 planar(vec3 p, vec3 n) {
    // A vertex on a diagonal goes the same way whatever rounding its normal had (a turned mesh's has
    // other rounding than the same vertex unturned): y before x before z.
    vec3 a = abs(n) + vec3(1e-4, 2e-4, 0.0);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return p.zy;
    return p.xy;
}
vec3 turned(vec3 v) { return vec3(iTurn.x * v.x - iTurn.y * v.z, v.y, iTurn.y * v.x + iTurn.x * v.z); }
void main() {
    vec3 pos = turned(aPos), normal = turned(aNormal);
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(pos, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * normal);
    vec3 v = normalize(uEye - w.xyz);
    float smoothness = iMaterial.x;
    if (iMaterial.y > 0.5) {
        vLight = vec3(1.0);
        vAdd = vec3(0.0);
    } else {
        float ndl = dot(n, uLightDir);
        float wrap = clamp((ndl + 0.45) / 1.45, 0.0, 1.0);
        vec3 hemi = mix(uGroundAmb, uSkyAmb, n.y * 0.5 + 0.5);
        vec3 h = normalize(uLightDir + v);
        float shin = mix(10.0, 90.0, smoothness);
        float highlight = pow(max(dot(n, h), 0.0), shin) * smoothness * 0.45 * step(0.0, ndl);
        // A soft rim on silhouettes (not on floors, which would wash out towards the horizon).
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.14 * (1.0 - max(n.y, 0.0));
        vLight = hemi + uLightColor * wrap * 0.5 + vec3(iMaterial.z);
        vAdd = uLightColor * highlight + rim * uSkyAmb;
    }
    vec2 scroll = vec2(iMaterial.w, 0.0);
    if (uTexMode == 1) vUv = planar(pos * iTexScale.xyz, normal) * iTexScale.w + scroll;
    else if (uTexMode == 2) vUv = planar(w.xyz, n) * iTexScale.w + scroll;
    else vUv = aUv;
    vWorld = w.xyz;
    vColor = iColor;
    gl_Position = uViewProj * w;
    gl_Position.z += uDepthBias * gl_Position.w;
}
)";
// Fog grows with distance from the eye: f runs from 0 at uFog.x to 1 at uFog.y and is squared so
// that it starts gently. With uFog (20, 60), a fragment 40 units away has f = 0.5 and is 25% fog.
// The two limits must differ, as their difference is the divisor. vAdd joins after the product
// with vLight, so highlights and rim keep the light's colour instead of the object's. The output
// is premultiplied by alpha, which the blend function has to match.
inline constexpr const char* kLitFragment = R"(
in vec3 vLight;
in vec3 vAdd;
in vec2 vUv;
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uFogColor;
uniform vec3 uEye;
uniform vec2 uFog;
// Never set, so 0: reading vUv through it keeps the same inputs as the textured program, whose triangle
// set-up a software rasteriser then reuses instead of building another at start-up.
uniform float uUvWeight;
layout(location = 0) out vec4 fragColor;
void main() {
    float f = clamp((length(uEye - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vec3 col = mix(vColor.rgb * vLight + vAdd, uFogColor, f * f) + vec3((vUv.x + vUv.y) * uUvWeight);
    fragColor = vec4(col * vColor.a, vColor.a);
}
)";
// The texel multiplies the object colour before lighting, so vAdd stays untinted by the texture.
// Only the texel's rgb is read; opacity comes from vColor.a alone. Keep the fog formula the same
// as in kLitFragment, or textured and plain surfaces at one distance would fade differently. The
// inputs must match the outputs of kLitVertex in name and type, including flat on vColor.
inline constexpr const char* kLitTexturedFragment = R"(
in vec3 vLight;
in vec3 vAdd;
in vec2 vUv;
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uFogColor;
uniform vec3 uEye;
uniform vec2 uFog;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb * texture(uTex, vUv).rgb;
    float f = clamp((length(uEye - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vec3 col = mix(base * vLight + vAdd, uFogColor, f * f);
    fragColor = vec4(col * vColor.a, vColor.a);
}
)";
// The sky by the view ray's elevation: the bottom colour at the horizon (where the floor fades into the
// same colour through the fog), the top colour higher up.
// Drawn only over the part of the screen above the horizon (up to three triangles of corners): below it
// the sky is its bottom colour, which the clear has painted already.
inline constexpr const char* kSkyVertex = R"(
uniform vec2 uCorners[9];
out vec2 vNdc;
void main() {
    vec2 p = uCorners[gl_VertexID];
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn last, only where nothing else is
}
)";
// Unprojects the pixel onto the far plane, and the direction from the eye to that point is the
// view ray. dir.y is the sine of its elevation, so the blend ends at 0.55, about 33 degrees up,
// and is half way at 0.275. uInvViewProj and uEye must belong to the camera that drew the scene,
// or the horizon would not meet the floor's.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float t = smoothstep(0.0, 0.55, dir.y);
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";
// Positions arrive in world space, as only the view-projection is applied. aShape and aAlpha are
// interpolated like aLocal, so the vertices of one blob must all carry the same values for them;
// otherwise its outline would warp across the quad.
inline constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;
layout(location = 3) in float aAlpha;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vShape;
out float vAlpha;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    vAlpha = aAlpha;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// d is the signed distance to a rounded rectangle: vShape.xy is the half size, z the corner radius
// and w the half width of the soft edge. With half size (1, 0.5), radius 0.2 and w 0.1, the point
// (1, 0) gives q = (0.2, -0.3), d = 0 and so half of vAlpha. The fade reaches w beyond the
// outline, so the quad needs that margin or the edge is cut off. w must be above 0, since
// smoothstep is undefined for equal edges.
inline constexpr const char* kBlobFragment = R"(
in vec2 vLocal;
in vec4 vShape;
in float vAlpha;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float a = (1.0 - smoothstep(-vShape.w, vShape.w, d)) * vAlpha;
    fragColor = vec4(0.03 * a, 0.04 * a, 0.08 * a, a);
}
)";
// The threshold travels with the vertices instead of in a uniform, so glyphs with different
// cut-offs can share a draw call. It is interpolated, so the corners of one glyph need equal
// values.
inline constexpr const char* kTextVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aThreshold;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vThreshold;
void main() {
    vUv = aUv;
    vColor = aColor;
    vThreshold = aThreshold;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
inline constexpr const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vThreshold;
uniform sampler2D uFont;
layout(location = 0) out vec4 fragColor;
void main() {
    float dist = texture(uFont, vUv).r;
    float w = max(fwidth(dist), 1e-4) * 0.75;
    float a = smoothstep(vThreshold - w, vThreshold + w, dist) * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

}  // namespace desktop::shaders
