/*
 * Start and Update are empty overrides; no image is touched.
 */
#include "garden/image_filler.h"

void ImageFiller::Start() {}
void ImageFiller::Update() {}
