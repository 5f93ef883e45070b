export { Icon, defineIcon, type IconProps } from './Icon';
export * from './windowIcons';
export * from './menuIcons';
