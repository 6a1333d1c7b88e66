#pragma once
// The game folder of the layering fixture.
