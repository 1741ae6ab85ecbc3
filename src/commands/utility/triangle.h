// "Triangles": a plane triangle solved from three of its parts.
#pragma once

namespace platrix {

class App;

void Triangles(App& app);

}  // namespace platrix
