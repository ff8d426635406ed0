// Shader bodies of the renderer, written without a #version line so that the desktop
// 3.30 core and the ES 3.00 headers both fit (see buildProgram). Only ES 3.0 features.
#pragma once

namespace ft::render_detail::shaders {

// Shapes: per-instance model matrix, colour and params (x emissive, y textured).
// One body, several programs: the defines below pick each program's lighting so that no
// fragment pays for a branch it does not take (a software rasterizer runs both sides
// of a branch for every pixel).
//   FLAT       the face's normal is taken from the surface (boxes, prisms)
//   TEXTURED   the texture projected from world space
//   VERTEX_LIT colour worked out per vertex: small round parts a few pixels across,
//              where per-pixel light cannot be told from it
inline constexpr const char* kFlatDefine = "#define FLAT 1\n";
inline constexpr const char* kTexturedDefine = "#define TEXTURED 1\n";
inline constexpr const char* kVertexLitDefine = "#define VERTEX_LIT 1\n";

inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#ifndef VERTEX_LIT
out vec3 vWorld;
out vec2 vUv;
out float vEmissive;
#ifndef FLAT
out vec3 vNormal;
#endif
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 wp = m * vec4(aPos, 1.0);
  gl_Position = uViewProj * wp;
#ifdef VERTEX_LIT
  // Normal of a TRS matrix: M * S^-2 keeps it perpendicular under uneven scales.
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  vec3 toCam = uCamPos - wp.xyz;
  float dist2 = dot(toCam, toCam);
  float rim = 1.0 - max(dot(n, toCam) * inversesqrt(max(dist2, 1e-12)), 0.0);
  vec3 lit = iColor.rgb * (uAmbient * (0.8 + 0.2 * n.y) + uLightColor * max(dot(n, -uLightDir), 0.0)) +
             vec3(rim * rim * rim * 0.12);
  vec3 col = iParams.x > 0.5 ? iColor.rgb : lit;
  col = mix(col, uFog.rgb, clamp(1.0 - exp(-dist2 * uFog.a * uFog.a), 0.0, 1.0));
  vColor = vec4(col, iColor.a);
#else
#ifndef FLAT
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
#endif
  vWorld = wp.xyz;
  vUv = aUv;
  vColor = iColor;
  vEmissive = iParams.x;
#endif
}
)";

inline constexpr const char* kMeshFs = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
#ifdef VERTEX_LIT
void main() { fragColor = vColor; }
#else
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform sampler2D uTex;
in vec3 vWorld;
in vec2 vUv;
in float vEmissive;
#ifndef FLAT
in vec3 vNormal;
#endif
void main() {
  vec3 toCam = uCamPos - vWorld;
#ifdef FLAT
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, toCam) < 0.0) n = -n;  // only faces turned to the camera are drawn
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#endif
  vec4 base = vColor;
#ifdef TEXTURED
  // Projected from world space along the dominant axis: scaled floors tile.
  vec3 a = abs(n);
  vec2 uv = a.y >= max(a.x, a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
  base.rgb *= texture(uTex, uv * 0.5).rgb;
#endif
  float dist2 = dot(toCam, toCam);
  float rim = 1.0 - max(dot(n, toCam) * inversesqrt(max(dist2, 1e-12)), 0.0);
  vec3 lit = base.rgb * (uAmbient * (0.8 + 0.2 * n.y) + uLightColor * max(dot(n, -uLightDir), 0.0)) +
             vec3(rim * rim * rim * 0.12);
  vec3 col = vEmissive > 0.5 ? base.rgb : lit;
  col = mix(col, uFog.rgb, clamp(1.0 - exp(-dist2 * uFog.a * uFog.a), 0.0, 1.0));
  fragColor = vec4(col, base.a);
}
#endif
)";

// Blob shadows: flat discs on the ground, fading out from the centre.
inline constexpr const char* kShadowFs = R"(
uniform vec3 uCamPos;
uniform vec4 uFog;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vUv - vec2(0.5)) * 2.0;
  float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r));
  vec3 toCam = vWorld - uCamPos;
  a *= exp(-dot(toCam, toCam) * uFog.a * uFog.a);
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Particles: camera-facing quads; iM0 = centre and size, iColor = colour.
inline constexpr const char* kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 wp = iM0.xyz + (uCamRight * aPos.x + uCamUp * aPos.y) * iM0.w;
  vLocal = aPos.xy * 2.0;
  vColor = iColor;
  vWorld = wp;
  gl_Position = uViewProj * vec4(wp, 1.0);
}
)";

inline constexpr const char* kParticleFs = R"(
uniform vec3 uCamPos;
uniform vec4 uFog;
in vec2 vLocal;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vLocal);
  if (r > 1.0) discard;
  float a = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
  float d = length(vWorld - uCamPos) * uFog.a;
  vec3 col = mix(vColor.rgb, uFog.rgb, clamp(1.0 - exp(-d * d), 0.0, 1.0));
  fragColor = vec4(col, a);
}
)";

// 3D text: world-space glyph quads sampling the alpha atlas.
inline constexpr const char* kText3dVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kText3dFs = R"(
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec4 uFog;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
void main() {
  float a = vColor.a * texture(uTex, vUv).r;
  if (a < 0.02) discard;
  float d = length(vWorld - uCamPos) * uFog.a;
  vec3 col = mix(vColor.rgb, uFog.rgb, clamp(1.0 - exp(-d * d), 0.0, 1.0));
  fragColor = vec4(col, a);
}
)";

// The UI: pixel-space quads. params: x kind (UiQuadKind; the program is chosen by it),
// y fill method (0 none, 1 horizontal, 2 vertical, 3 radial), z fill amount, w corner
// radius in pixels.
inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec2 aSize;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vParams;
out vec2 vSize;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vParams = aParams;
  vSize = aSize;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFs = R"(
// UI_LOOK (a #define of each program): 0 image or text (sampled), 1 disc or ring, 2
// rounded rect; RADIAL for a radial fill. A quad's pixels work out only their own
// kind of shape; the few kinds within a program cost little apart.
uniform sampler2D uTex;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vParams;
in vec2 vSize;
layout(location = 0) out vec4 fragColor;
void main() {
  float amount = vParams.z;
#ifdef RADIAL
  vec2 d = vLocal - vec2(0.5);
  float t = atan(d.x, -d.y) / 6.2831853;
  if (t < 0.0) t += 1.0;
  if (t > amount) discard;
#else
  int fill = int(vParams.y + 0.5);
  if (fill == 1 && vLocal.x > amount) discard;
  if (fill == 2 && 1.0 - vLocal.y > amount) discard;
#endif
  vec4 c = vColor;
  int kind = int(vParams.x + 0.5);
#if UI_LOOK == 0
  vec4 tex = texture(uTex, vUv);
  if (kind == 1) c.a *= tex.r; else c *= tex;
#else
  vec2 p = (vLocal - vec2(0.5)) * vSize;
  float r = min(vSize.x, vSize.y) * 0.5;
#endif
#if UI_LOOK == 1
  float inside = clamp(0.5 - (length(p) - r), 0.0, 1.0);
  if (kind == 2) {
    c.a *= inside;
  } else {
    float w = max(2.0, r * 0.1);
    float edge = abs(length(p) - (r - w * 0.5)) - w * 0.5;
    c.a *= max(clamp(0.5 - edge, 0.0, 1.0), inside * 0.3);
  }
#elif UI_LOOK == 2
  float rr = min(vParams.w, r);
  vec2 q = abs(p) - (vSize * 0.5 - vec2(rr));
  float dr = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - rr;
  c.a *= clamp(0.5 - dr, 0.0, 1.0);
#endif
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace ft::render_detail::shaders
