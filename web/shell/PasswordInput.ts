export { PasswordInput } from '../access/PasswordInput';
