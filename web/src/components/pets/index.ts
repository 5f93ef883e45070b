// The pets of the pet skins: the layer around the widget's panel and the faces of the store's cards.
export { PetLayer, type PetLayerProps, type PetPose } from './PetLayer';
export { PetMiniFace } from './PetMiniFace';
