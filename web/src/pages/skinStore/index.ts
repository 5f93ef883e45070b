export { SkinStorePage } from './SkinStorePage';
